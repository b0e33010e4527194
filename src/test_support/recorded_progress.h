// For unit tests: a Progress that keeps what a cycle showed instead of
// drawing it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/progress.h"

class RecordedProgress : public Progress {
  public:
    void show(std::string_view message) override { shown.emplace_back(message); }
    void clear() override { shown.emplace_back(); }
    void pause(int) override {}

    // Every message in order; "" for each time the area was cleared.
    std::vector<std::string> shown;
};
