#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/sdk/PurchasingTypes.h"

namespace engine {

/// The products a game registers with the in-app purchasing service.
class ConfigurationBuilder {
public:
    /// Store names a product may carry an identifier for.
    static constexpr const char* GooglePlay = "GooglePlay";
    static constexpr const char* AppleAppStore = "AppleAppStore";

    /// Registers `id` under its own identifier in every store. A second registration of an id replaces the first.
    ConfigurationBuilder& AddProduct(std::string id, ProductType type);
    /// Registers `id`, known to the stores named in `storeIds` (store name -> identifier) by their own identifier.
    ConfigurationBuilder& AddProduct(std::string id, ProductType type, std::map<std::string, std::string> storeIds);

    struct Entry {
        std::string id;
        ProductType type;
        std::map<std::string, std::string> storeIds;
    };
    const std::vector<Entry>& products() const { return products_; }

private:
    std::vector<Entry> products_;
};

}  // namespace engine
