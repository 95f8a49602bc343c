// Stands in for the battle map interface's tournament password screen until it lands.
#include "game/standins/savelists_needs.h"

bool SetPlayer2PasswordScreen(int16_t) {
    return true;
}
