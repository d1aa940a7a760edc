#pragma once
// What the game uses of C++20 that emscripten's libc++ 14 lacks: the range algorithms (it has
// std::ranges' concepts and views but none of its algorithms yet) and make_unique_for_overwrite.
// Included ahead of every file of the browser build, so the game's code stays as it is; each
// defers to the older form of the same thing.
#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <type_traits>
#include <ranges>
#include <utility>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
namespace std::ranges {

struct find_fn {
    template <class R, class T>
    auto operator()(R&& r, const T& value) const {
        return std::find(std::ranges::begin(r), std::ranges::end(r), value);
    }
};
inline constexpr find_fn find{};

struct find_if_fn {
    template <class R, class P>
    auto operator()(R&& r, P pred) const {
        return std::find_if(std::ranges::begin(r), std::ranges::end(r), std::ref(pred));
    }
};
inline constexpr find_if_fn find_if{};

struct any_of_fn {
    template <class R, class P>
    bool operator()(R&& r, P pred) const {
        return std::any_of(std::ranges::begin(r), std::ranges::end(r), std::ref(pred));
    }
};
inline constexpr any_of_fn any_of{};

struct all_of_fn {
    template <class R, class P>
    bool operator()(R&& r, P pred) const {
        return std::all_of(std::ranges::begin(r), std::ranges::end(r), std::ref(pred));
    }
};
inline constexpr all_of_fn all_of{};

struct none_of_fn {
    template <class R, class P>
    bool operator()(R&& r, P pred) const {
        return std::none_of(std::ranges::begin(r), std::ranges::end(r), std::ref(pred));
    }
};
inline constexpr none_of_fn none_of{};

struct copy_fn {
    template <class R, class O>
    auto operator()(R&& r, O out) const {
        return std::copy(std::ranges::begin(r), std::ranges::end(r), out);
    }
};
inline constexpr copy_fn copy{};

struct equal_fn {
    template <class A, class B, class P = std::equal_to<>>
    bool operator()(A&& a, B&& b, P pred = {}) const {
        return std::equal(std::ranges::begin(a), std::ranges::end(a), std::ranges::begin(b), std::ranges::end(b),
                          std::ref(pred));
    }
};
inline constexpr equal_fn equal{};

// Compares two elements by their projections, as the range forms of sort take them.
template <class C, class P>
auto projectedLess(C& comp, P& proj) {
    return [&](const auto& a, const auto& b) { return std::invoke(comp, std::invoke(proj, a), std::invoke(proj, b)); };
}

struct sort_fn {
    template <class R, class C = std::less<>, class P = std::identity>
    void operator()(R&& r, C comp = {}, P proj = {}) const {
        std::sort(std::ranges::begin(r), std::ranges::end(r), projectedLess(comp, proj));
    }
};
inline constexpr sort_fn sort{};

struct stable_sort_fn {
    template <class R, class C = std::less<>, class P = std::identity>
    void operator()(R&& r, C comp = {}, P proj = {}) const {
        std::stable_sort(std::ranges::begin(r), std::ranges::end(r), projectedLess(comp, proj));
    }
};
inline constexpr stable_sort_fn stable_sort{};

} // namespace std::ranges

namespace std {
template <class T>
    requires std::is_unbounded_array_v<T>
std::unique_ptr<T> make_unique_for_overwrite(std::size_t n) {
    return std::unique_ptr<T>(new std::remove_extent_t<T>[n]);
}
template <class T>
    requires(!std::is_array_v<T>)
std::unique_ptr<T> make_unique_for_overwrite() {
    return std::unique_ptr<T>(new T);
}
} // namespace std
#endif
