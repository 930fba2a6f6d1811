// The design rules of the standards sensors are laid out to, as far as a
// rule is a distance every point of a floor keeps to its nearest sensor:
// `--rule` sets the reach from one, and the plan's legends name it.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace sensor_layout {

struct DesignRule {
    std::string_view name;    // as --rule takes it: "bs5839-1:smoke"
    std::string_view reach;   // as --radius takes it: "7.5m"
    std::string_view shown;   // what the legends say of it
    std::string_view source;  // the public texts that state its figure
};

std::span<const DesignRule> designRules();

// The rule of that name (any case), or none.
const DesignRule* designRule(std::string_view name);

// Each rule with its figure and sources, a paragraph each, for
// --list-rules.
std::string designRulesText();

}  // namespace sensor_layout
