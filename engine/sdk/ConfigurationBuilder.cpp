/*
 * Collects products in order of registration, one entry per id; registering an id again moves it
 * to the end.
 */
#include "engine/sdk/ConfigurationBuilder.h"

#include <algorithm>

namespace engine {

ConfigurationBuilder& ConfigurationBuilder::AddProduct(std::string id, ProductType type) {
    return AddProduct(std::move(id), type, {});
}

ConfigurationBuilder& ConfigurationBuilder::AddProduct(std::string id, ProductType type,
                                                       std::map<std::string, std::string> storeIds) {
    // Must run before `id` is moved from in the next statement.
    std::erase_if(products_, [&](const Entry& e) { return e.id == id; });
    products_.push_back({std::move(id), type, std::move(storeIds)});
    return *this;
}

}  // namespace engine
