// Arrays to and from bare JSON text ("[1,2]") through a wrapper object {"data": [...]}. Include it
// only where it is used: it brings in the JSON library.
#pragma once

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Orvel {

class JsonUtilityArray {
public:
    // Text that is not an array of T gives an empty array (and a logged warning).
    template <class T> static std::vector<T> FromJson(const std::string& str) {
        nlohmann::json wrapper = nlohmann::json::parse("{\"data\":" + str + "}", nullptr, false);
        if (!wrapper.is_discarded()) {
            try {
                return wrapper.at("data").get<std::vector<T>>();
            } catch (const nlohmann::json::exception&) {
            }
        }
        es::Log::Warning("JsonUtilityArray: not an array of the expected type: " + str.substr(0, 80));
        return {};
    }

    template <class T> static std::string ToJson(const std::vector<T>& data) {
        std::string text = nlohmann::json{{"data", data}}.dump();
        return text.substr(8, text.size() - 9);
    }
};

} // namespace Orvel
