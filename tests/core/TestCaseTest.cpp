// The table-case helper of the tests: a check that fails inside a case traced
// with SCOPED_TRACE(c) names that case's input, field by field, nested records
// and texts included.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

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

// Fails once inside case c and returns the failure's message.
template <typename In>
std::string FailureTextOf(const In& input) {
    const TestCase<In, int> c{input, 0};
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        SCOPED_TRACE(c);
        ADD_FAILURE() << "the check";
    }
    return failures.size() == 1 ? failures.GetTestPartResult(0).message() : "";
}

}  // namespace

TEST(TestCase, AFailedCheckNamesTheCaseInput) {
    EXPECT_NE(FailureTextOf(42).find("input 42"), std::string::npos) << FailureTextOf(42);
    EXPECT_NE(FailureTextOf(std::string("F07")).find("input \"F07\""), std::string::npos);
    EXPECT_NE(FailureTextOf(Position{3, -4}).find("input { 3, -4 }"), std::string::npos);
    const std::string order = FailureTextOf(Order{"BFS", "Mason", {2100, 1900}, {1, 2}, 0.5f});
    EXPECT_NE(order.find("input { \"BFS\", \"Mason\", { 2100, 1900 }, { 1, 2 }, 0.5 }"), std::string::npos)
        << order;
    EXPECT_NE(order.find("the check"), std::string::npos) << order;
}
