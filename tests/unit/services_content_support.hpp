#pragma once
// A content directory for the services tests: the game's own documents, with a services document of
// the test's own (the feed, geocoding, policy and rating addresses it names).
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "../support/TempDir.hpp"

namespace servicestest {

struct ServiceAddresses {
    std::string feed, geocoding, rateUs;
    std::map<std::string, std::string> policies;

    static ServiceAddresses feedAt(std::string url) {
        ServiceAddresses a;
        a.feed = std::move(url);
        return a;
    }
    static ServiceAddresses geocodingAt(std::string url) {
        ServiceAddresses a;
        a.geocoding = std::move(url);
        return a;
    }
};

struct ServicesContentDir {
    longshot::test::TempDir dir;
    explicit ServicesContentDir(const ServiceAddresses& a) {
        std::filesystem::copy(LONGSHOT_CONTENT_DIR, dir.path(), std::filesystem::copy_options::recursive);
        std::ofstream out(dir / "CustomData/Services.xml");
        out << "<Services><Settings>";
        for (const auto& [account, url] : a.policies)
            out << "<PrivacyPolicy_" << account << ">" << url << "</PrivacyPolicy_" << account << ">";
        out << "<MoreGamesFeed>" << a.feed << "</MoreGamesFeed><GeocodingService>" << a.geocoding
            << "</GeocodingService><RateUsPage>" << a.rateUs << "</RateUsPage></Settings></Services>";
    }
    const std::filesystem::path& path() const { return dir.path(); }
};

}  // namespace servicestest
