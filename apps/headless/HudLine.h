#pragma once

#include <cstddef>
#include <string>

// The HUD line the headless game prints every game second, exactly as
// printf("t=%4lds  income %-10s  %-12s  parts %-10s  boost %-6s  walkers %zu\n", ...) prints
// it, appended to out without reading a format every second.
void AppendHudLine(std::string& out, long second, const char* income, const char* perSecond,
                   const char* parts, const char* boost, size_t walkers);
