// The page `sim --plot run.html` writes holds the flights as JSON inside a
// <script> element and the bundled player in another: whatever a title says and
// whatever numbers a run reaches, both must stay whole and the data must parse.
#include <gtest/gtest.h>

#include "sim/src/plot_page.h"
#include "sim/src/scenario.h"

namespace {

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(PlotPage, AnyTitleAndAnyNumbersLeaveItsScriptsWholeAndItsDataReadable) {
    // A coefficient of 1e300 from frame 10 on throws the object beyond any float, then to NaN.
    HostScript script = LowerScenario(ScenarioFromJson(
        Json::parse(R"({"frames": 30, "timeScaling": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1e300], "inputs": [{"from": 10, "hold": ["up"]}]})"), "."));
    ReplayResult result = Replay(script);
    std::string title = "</script><!-- <b>\"Bold\" & bad</b> \xff";
    std::string page = PlotPageHtml({{&script, &result, title, "per frame, 1 to 1e+300"}});

    EXPECT_EQ(Count(page, "</script"), 2u) << "only the two script elements' own ends";
    EXPECT_EQ(Count(page, "<!--"), 0u);
    EXPECT_NE(page.find("<title>&lt;/script&gt;&lt;!-- &lt;b&gt;&quot;Bold&quot; &amp; bad&lt;/b&gt;"), std::string::npos);

    const std::string open = "<script type=\"application/json\" id=\"flights\">";
    size_t from = page.find(open) + open.size();
    Json data = Json::parse(page.substr(from, page.find("</script>", from) - from));
    const Json& flight = data.at("flights").at(0);
    EXPECT_EQ(flight.at("title").get<std::string>().substr(0, 9), "</script>");
    ASSERT_EQ(flight.at("X").size(), result.trace.size());
    EXPECT_EQ(flight.at("X")[0].get<int32_t>(), result.trace[0].X);
    EXPECT_NEAR(flight.at("x")[0].get<double>(), result.trace[0].x, 1e-4);
    EXPECT_TRUE(flight.at("x").back().is_null()) << "a position no float holds is null";
    EXPECT_EQ(flight.at("thrust")[0], Json::parse("[10, 30]"));
}

}  // namespace
