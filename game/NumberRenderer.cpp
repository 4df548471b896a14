/*
 * Turns a number into decimal text, makes the row of digit objects as long as that text, then sets
 * each digit. OnCreate must run first, because placing and parenting a digit uses the stored
 * transform.
 */
#include "game/NumberRenderer.h"

#include <string>

#include "engine/core/Log.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(NumberRenderer);

void NumberRenderer::DeclareMethods(MethodTable<NumberRenderer>& methods) {
    methods.Add("RenderNumber", &NumberRenderer::RenderNumber);
}

void NumberRenderer::OnCreate() { mytrans = transform(); }

SpriteNumber* NumberRenderer::MakeDigit(const Vector3& position) {
    SceneObject* digit = Object::Instantiate(genaricNumber.get(), position, mytrans->rotation());
    digit->transform()->SetParent(mytrans.get(), true);
    auto* number = digit->GetComponent<SpriteNumber>();
    numbers.emplace_back(number);
    return number;
}

void NumberRenderer::RenderNumber(int aNum) {
    if (aNum < 0) {
        Log::Error("Can not submit negative numbers! yet!");
        return;
    }
    if (!genaricNumber) {
        Log::Error("NumberRenderer on '" + name() + "' has no digit template");
        return;
    }
    std::string text = aNum >= 10 ? std::to_string(aNum) : "0" + std::to_string(aNum);
    const size_t n = text.size();
    // Digits destroyed from outside cannot be shown again.
    std::erase_if(numbers, [](const Handle<SpriteNumber>& d) { return !d; });

    // The loop below measures from the last digit, so an empty row first needs one at the
    // renderer's own position.
    if (numbers.empty()) MakeDigit(mytrans->position());
    while (numbers.size() < n) {
        Vector3 next = numbers.back()->transform()->position() + mytrans->TransformVector({space, 0.0f, 0.0f});
        MakeDigit(next);
    }
    // Going from 120 to 45 removes the last digit object, and the two that remain are rewritten as
    // 4 and 5.
    while (numbers.size() > n) {
        // The object is destroyed before pop_back because the list entry is what leads to it.
        Object::DestroyImmediate(numbers.back()->sceneObject());
        numbers.pop_back();
    }
    for (size_t i = 0; i < n; ++i) numbers[i]->SetNumber(text[i] - '0');
}
