#pragma once
#include <string>

#include "online/User.h"

namespace online {

/// The demo's account type: a User that keeps "myProperty1" (text), "myProperty2" and "Coins" (integers) in its
/// custom data. The integers are read through their text, as the service returns every number as a double.
class VornaDemoUser : public User {
public:
    using User::User;

    std::string myProperty1() const;
    void setMyProperty1(const std::string& value);
    int myProperty2() const;
    void setMyProperty2(int value);
    int Coins() const;
    void setCoins(int value);

private:
    int IntegerOf(const char* key) const;
};

}  // namespace online
