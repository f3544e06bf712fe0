/*
 * Parses a JSON settings file and hands its values to the rewarded-video and store services in
 * turn. JSON errors end the reading with one logged warning.
 */
#include "platform/engine/ServiceSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/Runtime.h"

void ReadServiceSettings(Runtime& runtime, const std::string& file) {
    std::ifstream in(file);
    if (!in) return;
    try {
        nlohmann::json doc = nlohmann::json::parse(in);
        RewardedVideo::Settings video;
        video.gameId = doc.value("advertisingGameId", "");
        video.placements = doc.value("advertisingPlacements", std::vector<std::string>{});
        video.clipSeconds = doc.value("videoClipSeconds", video.clipSeconds);
        // Applied before the listing is read, so an error in the listing leaves these video
        // settings in force and the store's listing as it was.
        runtime.rewardedVideo.Configure(std::move(video));

        std::vector<Store::ListedProduct> listing;
        for (const auto& p : doc.value("storeListing", nlohmann::json::array())) {
            Store::ListedProduct l;
            // at() throws when id or price is absent, which rejects the whole listing, while
            // value() falls back to an empty text.
            l.id = p.at("id").get<std::string>();
            l.metadata.localizedPrice = p.at("price").get<double>();
            l.metadata.localizedPriceString = p.value("priceString", "");
            l.metadata.isoCurrencyCode = p.value("currency", "");
            l.metadata.localizedTitle = p.value("title", "");
            listing.push_back(std::move(l));
        }
        runtime.store.SetListing(std::move(listing));
    } catch (const nlohmann::json::exception& e) {
        runtime.log.Warning("settings: '" + file + "' cannot be read: " + e.what());
    }
}
