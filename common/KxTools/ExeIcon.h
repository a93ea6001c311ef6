// The program icon inside a PE executable image: replacing the images
// of its icon group with those of an icon file of the same shape, and
// writing the group out as an icon file. Pure byte work on the files.
#pragma once

#include <string>

enum ExeIconResult : int {
    ExeIconDone = 1,
    ExeIconNoExecutable = -1,
    ExeIconNoIconFile = -2,
    ExeIconNoResourceSection = -3,
    ExeIconNoGroupType = -4,
    ExeIconNoMemory = -5,
    ExeIconNoIconType = -6,
    ExeIconNoGroup = -7,
    ExeIconShapeDiffers = -8,
    ExeIconImageTooLarge = -9,
};

constexpr int kProgramIconGroupId = 10111;

// The same on bytes in memory; the executable bytes change only on success.
int ReplaceExeIconInImage(std::string& executable, const std::string& iconFile);
int ReplaceExeIcon(const std::string& executablePath, const std::string& iconPath);

// The icon file of the image's program icon group, or "" when it has none.
std::string ExtractIconFromImage(const std::string& executable);
// Writes the running program's own icon group as an icon file.
bool ExtractExeIcon(const std::string& iconPath);
