// The player record: its definition file, its sprite and its statistics.
#include "game/scenes/entity.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "game/assetpath.h"
#include "osfile.h"
#include "term.h"

entitysprites sprites;

data::data() {}
data::~data() {}

playerstats::playerstats() {}

namespace {

// Standard JSON only (no comments, no trailing commas, valid UTF-8). The
// iterative parser keeps a deeply nested broken file from exhausting the stack.
constexpr unsigned jsonflags =
    rapidjson::kParseDefaultFlags | rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;

// The value of a key; for a key given twice the first one counts.
const rapidjson::Value *member(const rapidjson::Value &object, const char *key) {
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

std::string stringmember(const rapidjson::Value &object, const char *key) {
    const rapidjson::Value *v = member(object, key);
    if (v == nullptr || !v->IsString()) return std::string();
    return std::string(v->GetString(), v->GetStringLength());
}

}  // namespace

entity::entity() {
    // Runs before main (the world is a global): only C stdio, no window.
    std::string path = std::string(defaultplayer) + "player.json";
    for (int i = 0; i < 7; i++) {
        fputs(path.c_str(), stderr);
        fputs("\n", stderr);
    }

    frame = 0;
    std::string text;
    if (osfile::result r = osfile::readwhole(path.c_str(), false, text); !r) {
        warning("player definition %s cannot be read (%s); the player has no name", path.c_str(), r.reason.c_str());
        return;
    }
    const char *buffer = text.c_str();
    const size_t size = text.size();

    // JSON text has no byte-order mark; RapidJSON would skip one silently.
    if (size >= 3 && memcmp(buffer, "\xef\xbb\xbf", 3) == 0) {
        warning("player definition %s starts with a byte-order mark, which JSON does not allow; using defaults",
                path.c_str());
        return;
    }

    rapidjson::Document doc;
    doc.Parse<jsonflags>(buffer, size);
    if (doc.HasParseError()) {
        warning("player definition %s is not valid JSON (%s at byte %u); using defaults", path.c_str(),
                rapidjson::GetParseError_En(doc.GetParseError()), (unsigned)doc.GetErrorOffset());
    } else if (doc.IsObject()) {
        name = stringmember(doc, "name");
        desc = stringmember(doc, "description");
        const rapidjson::Value *single = member(doc, "singlesprite");
        singlesprite = single != nullptr && single->IsTrue();
    } else {
        warning("player definition %s does not hold a JSON object; using defaults", path.c_str());
        name.clear();
        desc.clear();
        singlesprite = false;
    }
}

entity::~entity() {}

void entity::init() {
    // The sprite is shared: loaded by the first entity that asks, once per run.
    if (sprites.singletex.width == -1) {
        std::string file = std::string(defaultplayer) + "player.png";
        sprites.singletex = LoadTexture(assetpath(file.c_str()));
        if (sprites.singletex.id == 0) warning("player sprite %s could not be loaded", file.c_str());
        // The world draws the 1 x 2 texel corner at the top left.
        else if (sprites.singletex.width < 1 || sprites.singletex.height < 2)
            warning("player sprite %s is %i x %i, smaller than the 1 x 2 texels drawn", file.c_str(),
                    sprites.singletex.width, sprites.singletex.height);
    }
    fs.push_back(&sprites.singletex);
}
