#pragma once

#include <QString>

#include <iostream>
#include <sstream>

namespace testsupport {

// Collects what is written to standard output while it lives.
class StdoutCapture {
public:
    StdoutCapture()
        : old(std::cout.rdbuf(buffer.rdbuf()))
    {
    }
    ~StdoutCapture() { std::cout.rdbuf(old); }
    QString text() const { return QString::fromStdString(buffer.str()); }

private:
    std::ostringstream buffer;
    std::streambuf* old;
};

} // namespace testsupport
