#pragma once

#include "numbers/AlphabeticNotation.h"
#include "platform/Widgets.h"

// The offline income screen on "GUI" child 8.
class Offline_Income_Ui_Sc : public ComponentOf<Offline_Income_Ui_Sc> {
public:
    AlphabeticNotation offlineIncome;
    int shows = 0;

    void Show(AlphabeticNotation amount) {
        offlineIncome = amount;
        ++shows;
        object().SetActive(true);
    }
};
