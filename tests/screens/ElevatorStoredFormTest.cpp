// The elevator scene's stored form: its settings' keys in order with their
// defaults, a file's values read back and a missing key left at its default.
#include "gameplay/StoredKeys.h"

#include <gtest/gtest.h>

TEST(ElevatorStoredForm, KeysInOrderWithTheirDefaults)
{
    stored_keys::ExpectStoredForm("LevelTransition", {{"waitTime", 2.0f},
                                                      {"fadingTimer", 8.0f},
                                                      {"slideBar", 3.0f},
                                                      {"buttonTimer", 2.0f},
                                                      {"growthTime", 1.0f},
                                                      {"startToStopTime", 4.0f},
                                                      {"stopToEndTime", 4.0f},
                                                      {"startLocalPosition", -10.0f},
                                                      {"stopLocalPosition", 0.0212f},
                                                      {"endLocalPosition", 10.0f},
                                                      {"elevatorTimer", 0.1f},
                                                      {"rangeOfMotion", 5.0f}});
}
