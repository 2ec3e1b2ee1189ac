#include "platform/wayland/edge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::wayland::AtRightEdge;
using platform::wayland::Place;

struct Case {
    const char* name;
    Place output;
    std::vector<Place> others;
    bool atEdge;
};

class RightEdgeTest : public testing::TestWithParam<Case> {};

TEST_P(RightEdgeTest, OnlyAnEdgeNoOutputContinuesHasAStrip) {
    EXPECT_EQ(AtRightEdge(GetParam().output, GetParam().others), GetParam().atEdge);
}

const Place kLeft{0, 0, 1280, 800};
const Place kRight{1280, 0, 1280, 800};

INSTANTIATE_TEST_SUITE_P(
    Layouts, RightEdgeTest,
    testing::Values(Case{"alone", kLeft, {}, true}, Case{"left_of_another", kLeft, {kRight}, false},
                    Case{"right_of_another", kRight, {kLeft}, true},
                    // A taller output beside a shorter one: continued where their rows meet.
                    Case{"beside_a_lower_one", kLeft, {{1280, 700, 1920, 1080}}, false},
                    // One that only touches the corner continues none of its rows.
                    Case{"corner_only", kLeft, {{1280, 800, 1280, 800}}, true},
                    Case{"above_another", kLeft, {{0, 800, 1280, 800}}, true},
                    // A gap between them: the pointer stops at this edge.
                    Case{"with_a_gap", kLeft, {{1300, 0, 1280, 800}}, true},
                    Case{"scaled_beside", {0, 0, 640, 400}, {{640, 0, 1280, 800}}, false}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
