// The table-case helper of the tests: a check that fails inside a traced case
// names that case's input, a record field by field with nested records, texts
// and lists, a type with its own operator<< through it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/TestCase.h"

namespace {

struct Position {
    int x, y;
};

struct Order {
    const char* code;
    std::string name;
    Position at;
    std::vector<int> ships;
    float chance;
};

struct Named {
    int n;
};
std::ostream& operator<<(std::ostream& out, const Named& named) {
    return out << "ship #" << named.n;
}

// Fails once inside a case of the given input and returns the failure's text.
template <typename In>
std::string FailureTextOf(const In& input) {
    const TestCase<In, int> c{input, 0};
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        const auto trace = c.Trace();
        ADD_FAILURE() << "the check";
    }
    return failures.size() == 1 ? failures.GetTestPartResult(0).message() : "";
}

}  // namespace

TEST(TestCase, AFailedCheckNamesTheCaseInputFieldByField) {
    const TestCase<std::string, std::string> cases[] = {
        {FailureTextOf(42), "case input: 42"},
        {FailureTextOf(Position{3, -4}), "case input: { 3, -4 }"},
        {FailureTextOf(Order{"BFS", "Mason", {2100, 1900}, {1, 2}, 0.5f}),
         "case input: { \"BFS\", \"Mason\", { 2100, 1900 }, { 1, 2 }, 0.5 }"},
        {FailureTextOf(Named{17}), "case input: ship #17"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(c.input.find("the check"), std::string::npos) << c.input;
        EXPECT_NE(c.input.find(c.expected), std::string::npos) << c.input;
    }
}
