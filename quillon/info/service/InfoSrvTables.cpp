#include "InfoSrvTables.h"

#include <InfoServiceRequest.h>

namespace infosrvcolumns {

constexpr const char* kRank[] = {"l_depart_no",  "l_rank_no",    "c_index_type", "l_rank_type",  "vc_rank_name",
                                 "en_index_max", "en_index_min", "en_rank_fee",  "en_rank_fee1", "en_rank_fee2",
                                 "en_rank_fee3", "l_rank_ts",    "vc_agreement", "en_commision", "l_level"};
constexpr const char* kService[] = {
    "l_service_no", "vc_service_site", "vc_service_name", "vc_service_type", "vc_service_content",
    "vc_send_time", "vc_sources",      "vc_link",         "l_color"};
constexpr const char* kRankService[] = {"l_depart_no",     "l_rank_no",         "vc_rank_name", "l_service_no",
                                        "l_title",         "vc_service_name",   "vc_kind_link", "vc_service_site",
                                        "vc_service_type", "vc_service_content"};
constexpr const char* kOperator[] = {"vc_operator_no", "vc_operator_name", "l_depart_no",   "c_operator_kind",
                                     "c_status",       "l_registe_date",   "l_cancel_date", "vc_passwords",
                                     "l_login_times",  "l_modipwd_date"};
constexpr const char* kDepart[] = {"l_company_no", "l_depart_no", "vc_branch_no", "vc_region_no", "vc_depart_name",
                                   "vc_manager",   "vc_address",  "vc_tel_no",    "vc_summary",   "l_realcellindex"};
constexpr const char* kUserService[] = {"l_service_no",       "vc_service_site", "vc_service_name", "vc_service_type",
                                        "vc_service_content", "l_color",         "l_crc_zx",        "l_title"};
constexpr const char* kUserInfo[] = {"l_depart_no",     "vc_user_no",       "vc_user_name", "vc_depart_name",
                                     "l_open_star",     "l_date_zx",        "l_hq_depart",  "l_getzx_count",
                                     "l_getzx_date",    "vc_remind_info",   "l_pass",       "l_falg",
                                     "l_zb_appliction", "l_vip_appliction", "vc_rank_no",   "vc_applicate_rank"};
constexpr const char* kOperatorRight[] = {"c_func_type", "vc_operator_no", "l_service_no", "vc_operator_name",
                                          "vc_service_name"};
constexpr const char* kOperatorLogin[] = {"l_depart_no", "vc_operator_no", "vc_operator_name", "c_status"};
constexpr const char* kError[] = {"error_no", "error_info"};
constexpr const char* kReservationKind[] = {"l_reservation_no", "vc_reservation_name", "vc_comments"};
constexpr const char* kIndexRank[] = {"vc_answer", "vc_applicate_rank"};

std::string Text(const std::string& value) { return RequestTextValue(value); }

}  // namespace infosrvcolumns

using infosrvcolumns::Text;

CRankTable::CRankTable() : CInfoSrvTable(infosrvcolumns::kRank, 20012) {}

std::string CRankTable::FormatRequest(int32_t departNo, int32_t rankNo, char indexType, int32_t rankType,
                                      const std::string& auditNo, int32_t auditDepart) const
{
    return FormatServiceRequest(
        "6,1,l_depart_no,l_rank_no,c_index_type,l_rank_type,vc_audit_no,vc_audit_depart,%d,%d,%c,%d,%s,%d,", departNo,
        rankNo, indexType, rankType, Text(auditNo).c_str(), auditDepart);
}

std::string CRankTable::MakeDefaultRequest() const { return FormatRequest(10000, 0, '0', 3, "", 0); }

CServiceTable::CServiceTable() : CInfoSrvTable(infosrvcolumns::kService, 20018) {}

std::string CServiceTable::FormatRequest(int32_t serviceNo, const std::string& auditNo, int32_t auditDepart) const
{
    return FormatServiceRequest("3,1,l_service_no,vc_audit_no,vc_audit_depart,%d,%s,%d,", serviceNo,
                                Text(auditNo).c_str(), auditDepart);
}

std::string CServiceTable::MakeDefaultRequest() const { return FormatRequest(0, "", 0); }

CRankServiceTable::CRankServiceTable() : CInfoSrvTable(infosrvcolumns::kRankService, 20037) {}

std::string CRankServiceTable::FormatRequest(int32_t departNo, int32_t rankNo, int32_t serviceNo, int32_t title,
                                             const std::string& auditNo, int32_t auditDepart) const
{
    return FormatServiceRequest(
        "6,1,l_depart_no,l_rank_no,l_service_no,l_title,vc_audit_no,vc_audit_depart,%d,%d,%d,%d,%s,%d,", departNo,
        rankNo, serviceNo, title, Text(auditNo).c_str(), auditDepart);
}

std::string CRankServiceTable::MakeDefaultRequest() const { return FormatRequest(10000, 0, 0, 0, "", 0); }

COperatorTable::COperatorTable() : CInfoSrvTable(infosrvcolumns::kOperator, 20003) {}

std::string COperatorTable::FormatRequest(const std::string& operatorNo, int32_t departNo, char operatorKind,
                                          const std::string& registeredFrom, const std::string& registeredTo,
                                          char status, const std::string& auditNo, int32_t auditDepart) const
{
    return FormatServiceRequest("8,1,vc_operator_no,l_depart_no,c_operator_kind,l_registe_date_begin,"
                                "l_registe_date_end,c_status,vc_audit_no,vc_audit_depart,%s,%d,%c,%s,%s,%c,%s,%d,",
                                Text(operatorNo).c_str(), departNo, operatorKind, Text(registeredFrom).c_str(),
                                Text(registeredTo).c_str(), status, Text(auditNo).c_str(), auditDepart);
}

std::string COperatorTable::MakeDefaultRequest() const { return FormatRequest("", 10000, '0', "", "", 'a', "", 0); }

CDepartTable::CDepartTable() : CInfoSrvTable(infosrvcolumns::kDepart, 20027) {}

std::string CDepartTable::FormatRequest(int32_t companyNo, int32_t departNo, const std::string& branchNo,
                                        const std::string& regionNo, const std::string& auditNo,
                                        int32_t auditDepart) const
{
    return FormatServiceRequest(
        "6,1,l_company_no,l_depart_no,vc_branch_no,vc_region_no,vc_audit_no,vc_audit_depart,%d,%d,%s,%s,%s,%d,",
        companyNo, departNo, Text(branchNo).c_str(), Text(regionNo).c_str(), Text(auditNo).c_str(), auditDepart);
}

std::string CDepartTable::MakeDefaultRequest() const { return FormatRequest(1, 10000, "", "", "", 0); }

CUserServiceTable::CUserServiceTable() : CInfoSrvTable(infosrvcolumns::kUserService, 20054) {}

std::string CUserServiceTable::FormatRequest(int32_t departNo, const std::string& userNo, int32_t crc) const
{
    return FormatServiceRequest("3,1,l_depart_no,vc_user_no,l_crc_zx,%d,%s,%d,", departNo, Text(userNo).c_str(), crc);
}

std::string CUserServiceTable::MakeDefaultRequest() const { return FormatRequest(10000, "", 0); }

CUserInfoTable::CUserInfoTable() : CInfoSrvTable(infosrvcolumns::kUserInfo, 20056) {}

std::string CUserInfoTable::FormatRequest(const std::string& userNo) const
{
    return FormatServiceRequest("1,1,vc_user_no,%s,", Text(userNo).c_str());
}

std::string CUserInfoTable::MakeDefaultRequest() const { return FormatRequest(""); }

COperatorRightTable::COperatorRightTable() : CInfoSrvTable(infosrvcolumns::kOperatorRight, 20061) {}

std::string COperatorRightTable::FormatRequest(uint8_t funcType, const std::string& operatorNo, int32_t serviceNo,
                                               const std::string& auditNo, int32_t auditDepart) const
{
    return FormatServiceRequest(
        "5,1,c_func_type,vc_operator_no,l_service_no,vc_audit_no,vc_audit_depart,%d,%s,%d,%s,%d,", int(funcType),
        Text(operatorNo).c_str(), serviceNo, Text(auditNo).c_str(), auditDepart);
}

std::string COperatorRightTable::MakeDefaultRequest() const { return FormatRequest(0, "", 0, "", 0); }

COperatorLoginTable::COperatorLoginTable() : CInfoSrvTable(infosrvcolumns::kOperatorLogin, 20020) {}

std::string COperatorLoginTable::FormatRequest(int32_t departNo, const std::string& operatorNo,
                                               const std::string& password) const
{
    return FormatServiceRequest("3,1,l_depart_no,vc_operator_no,vc_passwords,%d,%s,%s,", departNo,
                                Text(operatorNo).c_str(), Text(password).c_str());
}

std::string COperatorLoginTable::MakeDefaultRequest() const { return FormatRequest(10000, "", ""); }

CRankApplyTable::CRankApplyTable() : CInfoSrvTable(infosrvcolumns::kError, 20030) {}

std::string CRankApplyTable::FormatRequest(int32_t departNo, const std::string& userNo, char feeType,
                                           const std::string& fee, char applicationType, const std::string& originRank,
                                           const std::string& rankNo, char state, char serviceType,
                                           int32_t actionIn) const
{
    return FormatServiceRequest("10,1,l_depart_no,vc_user_no,c_fee_type,en_rank_fee,c_application_type,"
                                "vc_origin_rank,vc_rank_no,c_state,c_service_type,l_action_in,"
                                "%d,%s,%c,%s,%c,%s,%s,%c,%c,%d,",
                                departNo, Text(userNo).c_str(), feeType, Text(fee).c_str(), applicationType,
                                Text(originRank).c_str(), Text(rankNo).c_str(), state, serviceType, actionIn);
}

std::string CRankApplyTable::MakeDefaultRequest() const
{
    return FormatRequest(10000, "", '0', "0", '3', "0", "0", '1', '1', 1);
}

CAdviceTable::CAdviceTable() : CInfoSrvTable(infosrvcolumns::kError, 20098) {}

std::string CAdviceTable::FormatRequest(int32_t departNo, const std::string& userNo, int32_t serviceNo,
                                        const std::string& advice, const std::string& telephone,
                                        const std::string& email, int32_t actionIn) const
{
    return FormatServiceRequest(
        "7,1,l_depart_no,vc_user_no,l_service_no,vc_advice,vc_tel_no,vc_e_mail,l_action_in,%d,%s,%d,%s,%s,%s,%d,",
        departNo, Text(userNo).c_str(), serviceNo, Text(advice).c_str(), Text(telephone).c_str(), Text(email).c_str(),
        actionIn);
}

std::string CAdviceTable::MakeDefaultRequest() const { return FormatRequest(10000, "", 0, "", "", "", 1); }

CReservationTable::CReservationTable() : CInfoSrvTable(infosrvcolumns::kError, 20100) {}

std::string CReservationTable::FormatRequest(int32_t departNo, const std::string& userNo, int32_t reservationNo,
                                             const std::string& telephone, const std::string& email,
                                             const std::string& comments, int32_t actionIn) const
{
    return FormatServiceRequest("7,1,l_depart_no,vc_user_no,l_reservation_no,vc_tel_no,vc_e_mail,vc_comments,"
                                "l_action_in,%d,%s,%d,%s,%s,%s,%d,",
                                departNo, Text(userNo).c_str(), reservationNo, Text(telephone).c_str(),
                                Text(email).c_str(), Text(comments).c_str(), actionIn);
}

std::string CReservationTable::MakeDefaultRequest() const { return FormatRequest(10000, "", 0, "", "", "", 1); }

CReservationKindTable::CReservationKindTable() : CInfoSrvTable(infosrvcolumns::kReservationKind, 20105) {}

std::string CReservationKindTable::FormatRequest(int32_t reservationNo) const
{
    return FormatServiceRequest("1,1,l_reservation_no,%d,", reservationNo);
}

std::string CReservationKindTable::MakeDefaultRequest() const { return FormatRequest(0); }

CReadLogTable::CReadLogTable() : CInfoSrvTable(infosrvcolumns::kError, kReadLogFunction) {}

std::string CReadLogTable::FormatRequest(int32_t indexNo, const std::string& sendDate, int32_t serviceNo,
                                         const std::string& title) const
{
    return FormatReadLogRequest(indexNo, sendDate, serviceNo, title);
}

std::string CReadLogTable::MakeDefaultRequest() const { return FormatRequest(0, "", 0, ""); }

CIndexRankTable::CIndexRankTable() : CInfoSrvTable(infosrvcolumns::kIndexRank, 20111) {}

std::string CIndexRankTable::FormatRequest(int32_t departNo, const std::string& userNo, float index) const
{
    return FormatServiceRequest("3,1,l_depart_no,vc_user_no,en_index,%d,%s,%f,", departNo, Text(userNo).c_str(),
                                double(index));
}

std::string CIndexRankTable::MakeDefaultRequest() const { return FormatRequest(10000, "", 0); }
