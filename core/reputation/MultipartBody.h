#pragma once
// A multipart/form-data request body: text fields and file parts, with a boundary that occurs in none of
// them.
#include <string>
#include <string_view>
#include <vector>

namespace vantora {

class TMultipartBody {
public:
    // Field names and values are UTF-8.
    void AddField(std::string_view AName, std::string_view AValue);
    void AddFile(std::string_view AName, std::string_view AFileName, std::string_view AContent);

    // Builds the body; ContentType() then names its boundary.
    std::string Build();
    std::string ContentType() const;

private:
    struct TPart {
        std::string Name, FileName, Content;
        bool IsFile = false;
    };
    std::vector<TPart> FParts;
    std::string FBoundary;
};

} // namespace vantora
