#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/sdk/BannerView.h"

/// A banner ad at the top of the screen, one per scene: a second instance removes its own object.
class GoogleAdsMust : public engine::Behaviour {
    ENGINE_COMPONENT(GoogleAdsMust, engine::Behaviour)
public:
    GoogleAdsMust() = default;
    GoogleAdsMust(const GoogleAdsMust& source) : Behaviour(source) {}

    /// The component that won the one-per-scene check; null once it is destroyed.
    static engine::Handle<GoogleAdsMust>& instance();

    std::shared_ptr<engine::BannerView> bannerView;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;
};
