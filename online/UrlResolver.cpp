#include "online/UrlResolver.h"

#include <cctype>
#include <optional>
#include <vector>

namespace online {
namespace {

// An optional that is set but empty differs from an unset one: "p?" has an empty query and "p" has
// none, and the joined text keeps that difference.
struct Parts {
    std::optional<std::string> scheme, authority, query, fragment;
    std::string path;
};

Parts split(std::string_view s) {
    Parts p;
    size_t colon = s.find(':');
    size_t stop = s.find_first_of("/?#");
    // A colon ends a scheme only when it comes before any '/', '?' or '#', so "dir/a:b" is a plain
    // path.
    if (colon != std::string_view::npos && colon > 0 && (stop == std::string_view::npos || colon < stop) &&
        std::isalpha(static_cast<unsigned char>(s[0]))) {
        p.scheme = std::string(s.substr(0, colon));
        s.remove_prefix(colon + 1);
    }
    if (s.substr(0, 2) == "//") {
        s.remove_prefix(2);
        size_t end = s.find_first_of("/?#");
        p.authority = std::string(s.substr(0, end));
        s = end == std::string_view::npos ? std::string_view() : s.substr(end);
    }
    // The fragment is cut off before the query is sought, because a fragment may itself contain
    // '?': "p#a?b" has no query.
    if (size_t hash = s.find('#'); hash != std::string_view::npos) {
        p.fragment = std::string(s.substr(hash + 1));
        s = s.substr(0, hash);
    }
    if (size_t q = s.find('?'); q != std::string_view::npos) {
        p.query = std::string(s.substr(q + 1));
        s = s.substr(0, q);
    }
    p.path = std::string(s);
    return p;
}

std::string removeDotSegments(std::string_view path) {
    std::vector<std::string> out;
    bool absolute = !path.empty() && path.front() == '/';
    bool trailing = false;
    size_t i = absolute ? 1 : 0;
    // Running up to and including the size yields a last empty segment for "/a/", which preserves
    // its final slash.
    while (i <= path.size()) {
        size_t end = path.find('/', i);
        if (end == std::string_view::npos) end = path.size();
        std::string_view seg = path.substr(i, end - i);
        trailing = end == path.size() && (seg == "." || seg == "..");
        if (seg == "..") {
            // A ".." with nothing left to remove is dropped, so "/../a" becomes "/a".
            if (!out.empty()) out.pop_back();
        } else if (seg != ".") {
            out.emplace_back(seg);
        }
        i = end + 1;
    }
    std::string result = absolute ? "/" : "";
    for (size_t k = 0; k < out.size(); ++k) result += (k ? "/" : "") + out[k];
    // A final "." or ".." names a directory, so "/a/b/.." gives "/a/" and not "/a".
    if (trailing && !out.empty()) result += "/";
    return result;
}

// Replaces whatever follows the base path's last slash. An empty base path after an authority
// needs the added slash, or the host and path would run together.
std::string merge(const Parts& base, const std::string& path) {
    if (base.authority && base.path.empty()) return "/" + path;
    size_t slash = base.path.rfind('/');
    return slash == std::string::npos ? path : base.path.substr(0, slash + 1) + path;
}

}  // namespace

std::string ResolveUrl(std::string_view baseText, std::string_view reference) {
    Parts base = split(baseText), ref = split(reference), t;
    if (ref.scheme) {
        t = ref;
        t.path = removeDotSegments(ref.path);
    } else {
        t.scheme = base.scheme;
        if (ref.authority) {
            t.authority = ref.authority;
            t.path = removeDotSegments(ref.path);
            t.query = ref.query;
        } else {
            t.authority = base.authority;
            if (ref.path.empty()) {
                t.path = base.path;
                // A reference of only "#s" keeps the base's query, while "?" alone replaces it
                // with an empty one.
                t.query = ref.query ? ref.query : base.query;
            } else {
                t.path = removeDotSegments(ref.path.front() == '/' ? ref.path : merge(base, ref.path));
                t.query = ref.query;
            }
        }
        // The base's fragment is never carried over.
        t.fragment = ref.fragment;
    }
    std::string out;
    if (t.scheme) out += *t.scheme + ":";
    if (t.authority) out += "//" + *t.authority;
    out += t.path;
    if (t.query) out += "?" + *t.query;
    if (t.fragment) out += "#" + *t.fragment;
    return out;
}

}  // namespace online
