#pragma once
#include "menus/ButtonBase.h"

// The typed behaviour of a button, one specialisation per button type; the
// template argument only tells the types apart.
template <typename T>
class ButtonInstance;

// A plain button: everything as the base does it.
template <>
class ButtonInstance<void> : public ButtonBase
{
public:
    using ButtonBase::ButtonBase;
};
