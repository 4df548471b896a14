#pragma once
#include <string>

/// The maker's web-site root: an HTTP address ending in "/", before "post/list.csv", "post/<image>",
/// "version.txt" and "ab/post/Android/". The game points it at its content host when it starts.
class WebAdress {
public:
    static inline std::string url_pre = "http://127.0.0.1/content/";
};
