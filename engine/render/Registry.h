#pragma once
#include <algorithm>
#include <vector>

namespace engine {

/// Every living object of a kind, in the order they were made, for the renderer's walks each frame: no scan of
/// all components and no list made per frame. A class joins by deriving from Registry<itself>; copies (the
/// instances of a template) join too. Main thread only.
template <class T>
class Registry {
public:
    /// The entries; self() of each is the object.
    static const std::vector<Registry*>& all() { return items(); }
    T* self() { return static_cast<T*>(this); }

protected:
    Registry() { items().push_back(this); }
    Registry(const Registry&) : Registry() {}
    Registry& operator=(const Registry&) { return *this; }
    ~Registry() {
        auto& list = items();
        list.erase(std::find(list.begin(), list.end(), this));
    }

private:
    static std::vector<Registry*>& items() {
        static std::vector<Registry*>* list = new std::vector<Registry*>;  // never destroyed: statics may die after
        return *list;
    }
};

}  // namespace engine
