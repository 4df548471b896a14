#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace online {

/// The parts of an RSA public key written as XML ("<RSAKeyValue><Modulus>..</Modulus><Exponent>..</Exponent>").
struct RsaKeyXml {
    std::optional<std::string> modulus;   ///< text of the first element named "Modulus", if any
    std::optional<std::string> exponent;  ///< text of the first element named "Exponent", if any

    /// Reads a well-formed XML document; none with `error` set when it is not one.
    static std::optional<RsaKeyXml> Read(std::string_view xml, std::string* error);
};

}  // namespace online
