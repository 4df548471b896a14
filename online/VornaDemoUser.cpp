/*
 * Gives typed access to three entries of the account's custom data; the table is the only store,
 * so there are no separate fields to keep in step.
 */
#include "online/VornaDemoUser.h"

#include "online/VornaNumbers.h"

namespace online {

std::string VornaDemoUser::myProperty1() const {
    auto v = customData->Find("myProperty1");
    // An absent key reads as empty text.
    return v ? v->ToText() : "";
}

void VornaDemoUser::setMyProperty1(const std::string& value) { customData->Set("myProperty1", value); }

int VornaDemoUser::myProperty2() const { return IntegerOf("myProperty2"); }

void VornaDemoUser::setMyProperty2(int value) { customData->Set("myProperty2", value); }

int VornaDemoUser::Coins() const { return IntegerOf("Coins"); }

void VornaDemoUser::setCoins(int value) { customData->Set("Coins", value); }

// Shared by both integer getters, so they treat an absent or odd value alike.
int VornaDemoUser::IntegerOf(const char* key) const { return VornaNumbers::ToInt(customData->Find(key)); }

}  // namespace online
