#pragma once
// Services of the headless host: they do nothing outward and remember what was asked.
#include <string>

#include "platform/runtime/services.h"

namespace platform {

class CountingSound : public SoundService {
public:
    void play(const std::string& name) override {
        (void)name;
        ++plays_;
    }
    void stopAll() override { ++stops_; }
    int plays() const { return plays_; }
    int stops() const { return stops_; }

private:
    int plays_ = 0;
    int stops_ = 0;
};

class RecordingBrowser : public BrowserService {
public:
    void open(const std::string& url) override { last_ = url; }
    const std::string& lastUrl() const { return last_; }

private:
    std::string last_;
};

}  // namespace platform
