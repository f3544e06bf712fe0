#include "screens/Settings_UI_Sc.h"

void Settings_UI_Sc::LoadSettings() {}
