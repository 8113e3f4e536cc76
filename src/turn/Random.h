// The run's one source of uniform random values in [0, 1). The program seeds a
// real generator from the time of day; tests script exact sequences.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual float Next() = 0;

    // A draw of n: the whole part of n times a value, plus 1 (1 to n).
    int Draw(int n);
};

class SeededRandom : public RandomSource {
  public:
    explicit SeededRandom(uint64_t seed) : engine_(seed) {}
    float Next() override;

  private:
    std::mt19937_64 engine_;
};

// Hands out the given values in order, then 0 forever.
class ScriptedRandom : public RandomSource {
  public:
    explicit ScriptedRandom(std::vector<float> values) : values_(std::move(values)) {}
    float Next() override { return next_ < values_.size() ? values_[next_++] : 0.0f; }
    size_t Used() const { return next_; }

  private:
    std::vector<float> values_;
    size_t next_ = 0;
};
