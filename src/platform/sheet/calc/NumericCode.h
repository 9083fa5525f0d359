#pragma once

#include "platform/sheet/calc/Program.h"

#include <vector>

namespace sheet::calc {

// Builds Program::numericCode from the program's code and links (once the
// links are set): each cell resolved to its value, each constant inline, and
// a comparison with a constant that an IF tests fused into one step.
void buildNumericCode(Program& program);

// Runs Program::numericCode on plain doubles. False when a cell holds
// anything but a number or nothing, or a step gives no finite number: the
// general evaluation then gives the right value or error. `stack` is scratch
// space kept between calls.
bool runNumericCode(const Program& program, std::vector<double>& stack, double& result);

} // namespace sheet::calc
