/*
 * Shows a blocking SDL error box and turns SDL's zero-for-success result into true.
 */
#include "platform/MessageBox.h"

#include "platform/PlatformWindow.h"

#include <SDL.h>

bool PlatformMessageBox::ShowError(const std::string& caption, const std::string& text)
{
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), PlatformWindow::Handle()) == 0;
}
