#pragma once

/// A coin count kept for the whole run; nothing reads or writes it yet.
class CloudVariables {
public:
    static int Highcoins() { return highcoins_; }
    static void setHighcoins(int value) { highcoins_ = value; }

private:
    static inline int highcoins_ = 0;
};
