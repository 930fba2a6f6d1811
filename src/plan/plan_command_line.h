// sensor-plan's command line read into a request, every option checked
// against the others: an option that would change nothing is refused rather
// than taken silently.
#pragma once

#include <string>

#include "plan_request.h"

namespace sensor_layout {

enum class CommandAction {
    Run,      // `request` holds the work
    Help,     // `text` is the help to print
    Version,  // `text` is the version line
    Refused   // `text` says what is wrong with the arguments
};

struct CommandLine {
    CommandAction action = CommandAction::Refused;
    PlanRequest request;
    std::string text;
};

// `version` is what --version prints after the program's name.
CommandLine readCommandLine(int argc, const char* const* argv, const std::string& version);

// The format a file name's extension (.svg .csv .json .dxf, any case)
// names; false when it names none of them.
bool formatOfName(const std::string& path, PlanFormat& format);

// The option value that names `format` ("svg", "csv", "json" or "dxf").
const char* formatName(PlanFormat format);

}  // namespace sensor_layout
