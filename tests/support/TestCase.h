// One row of a table of cases: the input and what is expected of it. Inside
// the loop over the table,
//     const auto trace = c.Trace();
// makes every failing check print the row's input and the line of the loop.
// An input with its own operator<< prints through it; any other record prints
// field by field, nested records and texts included.
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <source_location>
#include <sstream>
#include <string>
#include <type_traits>

namespace test_case_detail {

// Stands in for any field when the fields of an aggregate are counted.
struct AnyField {
    template <typename T>
    operator T() const;  // never defined: only asked whether it would convert
};

template <typename T, typename... Fields>
constexpr int FieldCount() {
    if constexpr (requires { T{Fields{}..., AnyField{}}; })
        return FieldCount<T, Fields..., AnyField>();
    else
        return static_cast<int>(sizeof...(Fields));
}

template <typename T>
concept Streamable = requires(std::ostream& out, const T& value) {
    out << value;
};

// A record without an operator<< of its own.
template <typename T>
concept Record = std::is_class_v<T> && std::is_aggregate_v<T> && !Streamable<T>;

template <typename T>
void Print(std::ostream& out, const T& value);

template <typename... Fields>
void PrintFields(std::ostream& out, const Fields&... fields) {
    out << "{";
    const char* separator = " ";
    ((out << separator, Print(out, fields), separator = ", "), ...);
    out << " }";
}

// A record of up to ten fields prints its fields in order; anything else
// prints as GoogleTest prints it.
template <typename T>
void Print(std::ostream& out, const T& value) {
    if constexpr (Record<T>) {
        constexpr int n = FieldCount<T>();
        static_assert(n <= 10, "a table case's input has at most ten fields");
        if constexpr (n == 0) {
            out << "{}";
        } else if constexpr (n == 1) {
            const auto& [a] = value;
            PrintFields(out, a);
        } else if constexpr (n == 2) {
            const auto& [a, b] = value;
            PrintFields(out, a, b);
        } else if constexpr (n == 3) {
            const auto& [a, b, c] = value;
            PrintFields(out, a, b, c);
        } else if constexpr (n == 4) {
            const auto& [a, b, c, d] = value;
            PrintFields(out, a, b, c, d);
        } else if constexpr (n == 5) {
            const auto& [a, b, c, d, e] = value;
            PrintFields(out, a, b, c, d, e);
        } else if constexpr (n == 6) {
            const auto& [a, b, c, d, e, f] = value;
            PrintFields(out, a, b, c, d, e, f);
        } else if constexpr (n == 7) {
            const auto& [a, b, c, d, e, f, g] = value;
            PrintFields(out, a, b, c, d, e, f, g);
        } else if constexpr (n == 8) {
            const auto& [a, b, c, d, e, f, g, h] = value;
            PrintFields(out, a, b, c, d, e, f, g, h);
        } else if constexpr (n == 9) {
            const auto& [a, b, c, d, e, f, g, h, i] = value;
            PrintFields(out, a, b, c, d, e, f, g, h, i);
        } else {
            const auto& [a, b, c, d, e, f, g, h, i, j] = value;
            PrintFields(out, a, b, c, d, e, f, g, h, i, j);
        }
    } else {
        out << ::testing::PrintToString(value);
    }
}

}  // namespace test_case_detail

template <typename In, typename Out>
struct TestCase {
    In input;
    Out expected;

    [[nodiscard]] testing::ScopedTrace Trace(
        std::source_location where = std::source_location::current()) const {
        std::ostringstream text;
        text << "case input: ";
        test_case_detail::Print(text, input);
        return testing::ScopedTrace(where.file_name(), static_cast<int>(where.line()), text.str());
    }
};
