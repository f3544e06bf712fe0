#pragma once

#include <string>

struct Runtime;

// Reads the services' settings from a JSON file (assets/settings.json) into the runtime:
//   "advertisingGameId": string, the rewarded-video game identifier
//   "advertisingPlacements": [string], placements announced as ready
//   "videoClipSeconds": number, length of the local clip
//   "storeListing": [{"id", "price", "priceString", "currency", "title"}], the store-side
//                   content of the local store (prices the game does not supply itself)
// A missing file or key keeps the defaults; a malformed one is logged as a warning.
void ReadServiceSettings(Runtime& runtime, const std::string& file);
