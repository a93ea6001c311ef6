// The signed-in information-service user as the information windows read it:
// filled by the server session at login, read here.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct InfoUserRights {
    uint8_t rightsLoaded = 0;  // grade, service and department filtering applies
    int32_t rightsWord = 0;    // bits 0x800000..0x8000000: star levels one to five
    int32_t departmentCode = 0;
    int32_t secondDepartmentCode = 0;
    std::string userName;      // names the read-mark folder
    int32_t starRating = 0;    // items carry star grades
    int32_t readingRecords = 0;  // 1: send reading records
    // Grade or service number → right flag, from the rights list.
    std::map<int32_t, uint8_t> gradeRights;

    // Nonzero unless the rights list is loaded and grants the number.
    int IsGradeDenied(int32_t number) const
    {
        const auto right = gradeRights.find(number);
        return rightsLoaded && right != gradeRights.end() && right->second ? 0 : 1;
    }
};

InfoUserRights& GetInfoUserRights();
