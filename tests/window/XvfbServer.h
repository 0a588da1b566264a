#pragma once
// A virtual X display for the tests of this binary: Xvfb on a free display number, started on
// first use and stopped when the tests end.
#include <string>

class XvfbServer {
public:
    // The display (":N") of the shared server, started now if needed; empty (reason in `why`)
    // when Xvfb cannot be started.
    static std::string display(std::string& why);
    ~XvfbServer();

private:
    int pid_ = 0;
    std::string display_, why_;
    bool tried_ = false;
    void start();
};
