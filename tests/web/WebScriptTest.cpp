/*
 * Checks the small script evaluator against a recording host. Each case runs on a fresh Recorder
 * and compares the returned value, the panels shown, and whether an error was reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "web/WebScript.h"

namespace {

struct Recorder {
    std::string title = "商品详情";
    std::vector<std::string> panels;
    bool answer = true;
    // Hands the evaluator four callbacks in order: read the title, write the title, alert and
    // confirm.
    WebScriptHost host() {
        return {[this] { return title; }, [this](const std::string& t) { title = t; },
                [this](const std::string& m) { panels.push_back("alert:" + m); },
                [this](const std::string& m) {
                    panels.push_back("confirm:" + m);
                    return answer;
                }};
    }
};

struct ScriptCase {
    const char* script;
    const char* value;
    std::vector<std::string> panels;
    // Set for scripts that must report an error; their returned value is then empty.
    bool fails = false;
};

TEST(WebScript, EvaluatesTheSubset) {
    // Only the last statement's value is returned, alert gives an empty value and confirm gives
    // true or false. Statements run in order until one fails, so alert('x') still shows before the
    // missing separator is reported.
    const ScriptCase cases[] = {
        {"document.title", "商品详情", {}},
        {"  document.title ; ", "商品详情", {}},
        {"alert('hi')", "", {"alert:hi"}},
        {"window.alert(\"a\\\"b\\u4e2d\")", "", {"alert:a\"b中"}},
        {"confirm('sure?')", "true", {"confirm:sure?"}},
        {"alert('one'); alert('two')\nalert(\"three\")", "", {"alert:one", "alert:two", "alert:three"}},
        {"// note\n/* block */ 'x' + document.title + 1", "x商品详情1", {}},
        {"alert()", "", {"alert:"}},
        {"document.title = 'new'; document.title", "new", {}},
        {"location.href = 'http://evil/'", "", {}, true},
        {"alert('x') alert('y')", "", {"alert:x"}, true},
        {"alert('unterminated", "", {}, true},
        {"documenttitle", "", {}, true},
    };
    for (const auto& c : cases) {
        Recorder recorder;
        std::string error;
        EXPECT_EQ(webEvaluateScript(c.script, recorder.host(), &error), c.value) << c.script;
        EXPECT_EQ(recorder.panels, c.panels) << c.script;
        EXPECT_EQ(!error.empty(), c.fails) << c.script << ": " << error;
    }
}

TEST(WebScript, ConfirmAnswersWhatTheHandlerSays) {
    Recorder recorder;
    recorder.answer = false;
    EXPECT_EQ(webEvaluateScript("window.confirm('删除?')", recorder.host()), "false");
    EXPECT_EQ(webEvaluateScript("confirm('x')", WebScriptHost{}), "false");  // no handler: cancelled
}

}  // namespace
