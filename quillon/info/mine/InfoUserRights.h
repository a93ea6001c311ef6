// The signed-in information-service user as the information windows read it:
// filled by the server session at login, read here.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct InfoUserRights {
    uint8_t rightsLoaded = 0;  // grade, service and department filtering applies
    int32_t rightsWord = 0;    // 0xF0000000 maintain and submit rights; 0x800000..0x8000000 star levels one to five
    int32_t departmentCode = 0;
    int32_t secondDepartmentCode = 0;
    int32_t userNumber = 0;
    std::string userNumberText;  // vc_user_no of the information-service requests
    std::string userName;        // names the read-mark folder
    std::string personalName;
    int32_t starRating = 0;      // items carry star grades
    int32_t readingRecords = 0;  // 1: send reading records
    std::string gradeNumberText;  // its decimal value is the current grade
    std::string gradeName;
    int32_t assetsModeOffered = 0;      // 1: the daily-average-assets application mode
    int32_t membershipModeOffered = 0;  // 1: the membership application mode
    // Lines separated by CR LF, the first the highest grade open to application.
    std::string gradesOpenToApplication;
    std::map<std::string, int32_t> serviceRights;  // service name -> flag
    std::map<int32_t, int32_t> gradeRights;        // grade or service number -> flag
    std::string serverBaseUrl;
    int32_t reportCount12 = 0;
    int32_t securitiesLimit12 = 0;  // research-report kinds 1 and 2; 0 is no limit
    int32_t reportCount3 = 0;
    int32_t securitiesLimit3 = 0;

    void SetServiceRight(const std::string& service, int32_t flag) { serviceRights[service] = flag; }
    void SetGradeRight(int32_t number, int32_t flag) { gradeRights[number] = flag; }

    uint32_t GetRightsHighBits() const { return uint32_t(rightsWord) & 0xF0000000u; }
    // 0 only when the rights list is loaded and grants the number or name.
    int IsGradeDenied(int32_t number) const;
    int IsServiceDenied(const std::string& service) const;
};

InfoUserRights& GetInfoUserRights();
