// A call's value, or the error that kept it from being had: one return in
// place of an out-parameter beside an error.
#pragma once
#include <optional>
#include <utility>

// Error is a type whose explicit bool is true when something failed (a file
// system's error, the store's failure). A result holds either a value or a
// failed error, never both; reading the value of a failed result is a fault
// of the caller and throws std::bad_optional_access.
template <class T, class Error>
class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(std::move(error)) {}

    bool ok() const { return !error_ && value_.has_value(); }
    const Error& error() const { return error_; }
    const T& value() const& { return value_.value(); }
    T&& value() && { return std::move(value_.value()); }

  private:
    std::optional<T> value_;
    Error error_{};
};
