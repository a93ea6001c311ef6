// The information rights as the server sends them: a section "资讯权限" of
// the settings text of a login answer, one key per field of InfoUserRights.
//
//   [资讯权限]
//   账号类型=VIP              account type of the quote login (ZC, JH, ZX, VIP)
//   权限列表=1                grade, service and department filtering applies
//   权限字=0xF0800000         rights word, decimal or 0x hexadecimal
//   部门=12  第二部门=0  用户编号=1001  用户名=demo  姓名=张三
//   星级评定=1  阅读记录=1  级别编号=3  级别名称=金卡
//   日均资产模式=1  会员模式=0
//   可申请级别=白金卡|金卡    the grades open to application, highest first
//   服务权限=信息速递:1|公司新闻:1
//   级别权限=1:1|2:1|3:0
//   信息服务器=http://host:port
//   研报数12=20  研报股票数12=0  研报数3=10  研报股票数3=0
#pragma once

#include "InfoUserRights.h"

#include <string>
#include <string_view>

inline constexpr const char* kInfoRightsSection = "资讯权限";

struct InfoRightsAnswer {
    InfoUserRights rights;
    std::string accountType;
};

// False when the text holds no such section; missing keys keep the record's defaults.
bool ReadInfoRightsSection(std::string_view settingsText, InfoRightsAnswer& answer);
