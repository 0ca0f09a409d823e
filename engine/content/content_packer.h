#pragma once
// Turns a folder of assets into content the store can use. The source folder
// holds one sub-folder per group; every file in it (hidden files aside) is an
// asset whose path inside the group is its key. A group may carry a
// "group.json" with extra names:
//
//   { "labels": ["default"],                 // labels that include this group
//     "dependencies": ["common"],            // groups fetched along with it
//     "keys": { "elephantPatient": "prefabs/elephantPatient.json" } }
#include <optional>
#include <string>

#include "engine/content/content_catalogue.h"

namespace engine {

// Writes one archive per group ("<name>.pack"), "catalog.json" and
// "catalog.hash" (the catalogue's SHA-256) into `outFolder`: what the content
// server serves, or a built-in content folder. Output is the same for the
// same input, so unchanged groups keep their hashes.
std::optional<ContentCatalogue> PackContentFolder(const std::string& sourceFolder, const std::string& outFolder,
                                                  std::string* error = nullptr);
// Writes "catalog.json" into `folder` describing its sub-folders as folder
// groups, for built-in content that is used without packing.
std::optional<ContentCatalogue> IndexContentFolder(const std::string& folder, std::string* error = nullptr);

}  // namespace engine
