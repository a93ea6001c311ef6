// One table class per function of the information server: its column list,
// its function number, and its request formatted from typed values. Text
// values pass through RequestTextValue, so a value stays one item.
#pragma once

#include "InfoSrvTable.h"

#include <cstdint>
#include <string>

class CRankTable : public CInfoSrvTable {  // 20012
public:
    CRankTable();
    std::string FormatRequest(int32_t departNo, int32_t rankNo, char indexType, int32_t rankType,
                              const std::string& auditNo, int32_t auditDepart) const;
    std::string MakeDefaultRequest() const override;
};

class CServiceTable : public CInfoSrvTable {  // 20018
public:
    CServiceTable();
    std::string FormatRequest(int32_t serviceNo, const std::string& auditNo, int32_t auditDepart) const;
    std::string MakeDefaultRequest() const override;
};

class CRankServiceTable : public CInfoSrvTable {  // 20037
public:
    CRankServiceTable();
    std::string FormatRequest(int32_t departNo, int32_t rankNo, int32_t serviceNo, int32_t title,
                              const std::string& auditNo, int32_t auditDepart) const;
    std::string MakeDefaultRequest() const override;
};

class COperatorTable : public CInfoSrvTable {  // 20003; its answers carry passwords: never log or show them
public:
    COperatorTable();
    std::string FormatRequest(const std::string& operatorNo, int32_t departNo, char operatorKind,
                              const std::string& registeredFrom, const std::string& registeredTo, char status,
                              const std::string& auditNo, int32_t auditDepart) const;
    std::string MakeDefaultRequest() const override;
};

class CDepartTable : public CInfoSrvTable {  // 20027
public:
    CDepartTable();
    std::string FormatRequest(int32_t companyNo, int32_t departNo, const std::string& branchNo,
                              const std::string& regionNo, const std::string& auditNo, int32_t auditDepart) const;
    std::string MakeDefaultRequest() const override;
};

class CUserServiceTable : public CInfoSrvTable {  // 20054
public:
    CUserServiceTable();
    std::string FormatRequest(int32_t departNo, const std::string& userNo, int32_t crc) const;
    std::string MakeDefaultRequest() const override;
};

class CUserInfoTable : public CInfoSrvTable {  // 20056
public:
    CUserInfoTable();
    std::string FormatRequest(const std::string& userNo) const;
    std::string MakeDefaultRequest() const override;
};

class COperatorRightTable : public CInfoSrvTable {  // 20061
public:
    COperatorRightTable();
    std::string FormatRequest(uint8_t funcType, const std::string& operatorNo, int32_t serviceNo,
                              const std::string& auditNo, int32_t auditDepart) const;
    std::string MakeDefaultRequest() const override;
};

class COperatorLoginTable : public CInfoSrvTable {  // 20020; carries a password: never log or show it
public:
    COperatorLoginTable();
    std::string FormatRequest(int32_t departNo, const std::string& operatorNo, const std::string& password) const;
    std::string MakeDefaultRequest() const override;
};

class CRankApplyTable : public CInfoSrvTable {  // 20030
public:
    CRankApplyTable();
    std::string FormatRequest(int32_t departNo, const std::string& userNo, char feeType, const std::string& fee,
                              char applicationType, const std::string& originRank, const std::string& rankNo,
                              char state, char serviceType, int32_t actionIn) const;
    std::string MakeDefaultRequest() const override;
};

class CAdviceTable : public CInfoSrvTable {  // 20098
public:
    CAdviceTable();
    std::string FormatRequest(int32_t departNo, const std::string& userNo, int32_t serviceNo, const std::string& advice,
                              const std::string& telephone, const std::string& email, int32_t actionIn) const;
    std::string MakeDefaultRequest() const override;
};

class CReservationTable : public CInfoSrvTable {  // 20100
public:
    CReservationTable();
    std::string FormatRequest(int32_t departNo, const std::string& userNo, int32_t reservationNo,
                              const std::string& telephone, const std::string& email, const std::string& comments,
                              int32_t actionIn) const;
    std::string MakeDefaultRequest() const override;
};

class CReservationKindTable : public CInfoSrvTable {  // 20105
public:
    CReservationKindTable();
    std::string FormatRequest(int32_t reservationNo) const;
    std::string MakeDefaultRequest() const override;
};

class CReadLogTable : public CInfoSrvTable {  // 20096
public:
    CReadLogTable();
    std::string FormatRequest(int32_t indexNo, const std::string& sendDate, int32_t serviceNo,
                              const std::string& title) const;
    std::string MakeDefaultRequest() const override;
};

class CIndexRankTable : public CInfoSrvTable {  // 20111
public:
    CIndexRankTable();
    std::string FormatRequest(int32_t departNo, const std::string& userNo, float index) const;
    std::string MakeDefaultRequest() const override;
};
