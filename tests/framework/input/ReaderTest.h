#pragma once
// A headless engine with a scripted input source and a recorder of the hub's events: a case is a
// list of frames, each with its input and the events that frame must raise.
#include <memory>
#include <string>
#include <vector>

#include "tests/framework/input/InputHarness.h"
#include "tests/support/EngineFixture.h"

namespace input_tests {

class ReaderTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine().AddInputSource(&script_);
        recorder_ = std::make_unique<HubRecorder>();
    }
    void TearDown() override {
        recorder_.reset();
        Engine().RemoveInputSource(&script_);
        EngineTest::TearDown();
    }

    /// A fresh object carrying the reader.
    template <typename T>
    T* Add(const std::string& name = "Reader") {
        return World().CreateObject(name)->AttachComponent<T>();
    }

    /// Runs the frames one by one, checking what each raised; `label` names the case on failure.
    void Expect(const std::string& label, const std::vector<Frame>& frames) {
        for (const Frame& f : frames) script_.Queue(f.feed);
        for (size_t i = 0; i < frames.size(); ++i) {
            Frames(1);
            EXPECT_EQ(recorder_->Take(), frames[i].expect) << label << ", frame " << i + 1;
        }
    }

    ScriptedInput script_;
    std::unique_ptr<HubRecorder> recorder_;
};

}  // namespace input_tests
