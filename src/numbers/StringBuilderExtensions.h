#pragma once

#include <cstdint>
#include <string>

// Digit formatting into a std::string used as a text builder, without the locale machinery and
// without allocating once the builder has room. Decimal point is always ".".
namespace StringBuilderExtensions {

inline constexpr std::int64_t Powers[16] = {1,
                                            10,
                                            100,
                                            1000,
                                            10000,
                                            100000,
                                            1000000,
                                            10000000,
                                            100000000,
                                            1000000000,
                                            10000000000,
                                            100000000000,
                                            1000000000000,
                                            10000000000000,
                                            100000000000000,
                                            1000000000000000};
inline constexpr char characters[16] = {'0', '1', '2', '3', '4', '5', '6', '7',
                                        '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

// Appends "-" for a negative value, then its decimal digits (INT_MIN included).
std::string& ConvertAndAppend(std::string& builder, std::int32_t value);

// Short digit form of a coefficient: the integer part, then, while the builder holds fewer than
// totalNumerals characters (a minus sign not counted), that many decimals, truncated, never
// rounded. A zero fraction is left out unless forceDecimal. A negative value always shows one
// minus sign, also when its integer part is 0 (-0.5 gives "-0.5").
// Inputs the integer part cannot hold: NaN is written as 0; beyond the 32-bit range the integer
// part saturates at INT_MAX / INT_MIN and no decimals follow. At most 15 decimals are written.
std::string& ConvertAndAppendTruncated(std::string& builder, double value, int totalNumerals,
                                       bool forceDecimal);

}  // namespace StringBuilderExtensions
