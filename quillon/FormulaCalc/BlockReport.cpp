// Block report: per block of the request, the statistic columns over the
// block's member stocks, one row per block.
#include "CalcProcedures.h"
#include "FunctionNodes.h"

#include <BlockMembers.h>
#include <StockManager.h>

#include <kxplat/Text.h>

#include <cstring>
#include <exception>
#include <new>

namespace {
// The program's quote records of the block's stocks, by code text; false
// when a stop came.
bool CollectBlockMembers(CalcWorker& worker, const CalcBlock& block, const StockEntryMap& codeMap,
                         std::vector<const void*>& members)
{
    // A stock whose code is not in the map is left out without a log line, so members can be
    // shorter than the block's stock list. Those kept stay in the block's order.
    for (const StockCodeInfo* stock : block.stocks) {
        if (!worker.IsRunning())
            return false;
        if (!stock) {
            WriteCalcLog(__LINE__, "不合法数据");
            continue;
        }
        if (const auto found = codeMap.find(stock->code.GetCodeString()); found != codeMap.end())
            members.push_back(found->second);
    }
    return true;
}

// Gives the text for a column whose result is one of the stocks. A stock that the lookup hook does
// not find is shown by its code text.
std::string MemberNameText(const BlockMemberRecord& member)
{
    const StockCodeInfo* stock = GetCalcHooks().findStock(member.stock);
    if (!stock)
        return member.stock.GetCodeString();
    // The length is capped at the array size, so a name that fills the whole array without a
    // closing zero is still read within bounds.
    return std::string(stock->name, strnlen(stock->name, sizeof stock->name));
}

void RunBlocks(CalcWorker& worker, const CalcRequest& request, ColumnFormulaSet& set, const ColumnSetList& sets,
               const std::vector<std::unique_ptr<ColumnFormula>>& columns)
{
    const CalcBlockList* blocks = request.Blocks();
    if (!blocks || !request.codeMap)
        return;
    // The count covers the skipped blocks too, and the index is the block's place in the request.
    // With five blocks and an empty third one, rows 0, 1, 3 and 4 go out, each with a count of 5.
    ReportRow row;
    row.count = int32_t(blocks->blocks.size());
    for (size_t i = 0; i < blocks->blocks.size(); ++i) {
        if (!worker.IsRunning()) {
            WriteCalcLog(__LINE__, "计算终止");
            return;
        }
        const CalcBlock* block = blocks->blocks[i];
        if (!block || block->stocks.empty()) {
            WriteCalcLog(__LINE__, "不合法数据");
            continue;
        }
        // One set serves all blocks in turn. Without this reset, a column that yields nothing for
        // this block would show the value of the block before it.
        set.ResetValues();
        std::vector<const void*> members;
        if (!CollectBlockMembers(worker, *block, *request.codeMap, members)) {
            WriteCalcLog(__LINE__, "计算终止");
            return;
        }
        for (const auto& column : columns) {
            if (!worker.WindowExists())
                break;
            EvaluateBlockColumn(worker, *column, set, members);
        }
        // The row only points to this local, and the next pass resets the set behind sets. The
        // receiver must therefore have taken what it needs by the time Report returns.
        const ReportResult result{kInvalidValue, &sets, GetStockEx(block->name.c_str(), 2)};
        row.index = int32_t(i);
        row.result = &result;
        worker.Report(kCalcRow, &row);
    }
}
}  // namespace

// Hands the members to the engine as a temporary data source node at the end of the column's node
// list, runs the call-back and takes the node off again. The column is thus ready for the next
// block. Each member pointer must refer to a BlockMemberRecord, because the cast is unchecked.
int EvaluateBlockColumn(CalcWorker& worker, ColumnFormula& column, ColumnFormulaSet& set,
                        const std::vector<const void*>& members)
{
    FunctionNodeCallback callback = GetFunctionNodeCallback();
    if (!callback || members.empty())
        return -1;
    std::vector<const BlockMemberRecord*> records;
    for (const void* member : members)
        records.push_back(static_cast<const BlockMemberRecord*>(member));
    auto* holder = new BlockMembersHolder;
    // The holder borrows the vector's array, so records must neither grow nor go out of scope
    // before the node is freed.
    holder->members = records.data();
    holder->count = int32_t(records.size());
    auto* node = new ExpNode;
    node->code = kOpDataSource;
    node->flags = ExpNode::kOwnsHolder;
    node->payload = holder;
    column.nodes.push_back(node);
    WorkerContext context(worker.GetWorkerDataSource());
    double result = kInvalidValue;
    const int32_t code = callback(column, &context, result);
    // The node leaves the column before it is freed, so the column never holds a dangling pointer.
    column.nodes.pop_back();
    FreeTree(node);

    // Both numeric codes are answered with 1, even when the result is invalid. In that case the
    // column simply gets no value.
    if (code == kNumberResultCode || code == kCountResultCode) {
        if (!IsInvalidValue(result))
            set.SetValue(column.id, result);
        return 1;
    }
    // For the other codes the result is taken as a position in records. With three members, 2.0
    // names the third one, while 3.0 or an invalid result sets no text.
    const int64_t index = IsInvalidValue(result) ? -1 : int64_t(result);
    if (index >= 0 && index < int64_t(records.size()) && records[size_t(index)])
        set.SetText(column.id, MemberNameText(*records[size_t(index)]));
    return code;
}

void BlockReport(CalcWorker& worker)
{
    worker.state = kCalcRunning;
    WriteCalcLog(__LINE__, "开始计算");
    worker.ReleaseCalcGroups();
    worker.CreateDataSources();
    // The restart must come before AddColumnIds, which sends this counter along with the column
    // table.
    worker.nextColumnId = kReportColumnId;
    const CalcRequest& request = *worker.run.request;
    ColumnFormulaSet set;
    const ColumnSetList sets{&set};
    std::vector<std::unique_ptr<ColumnFormula>> columns;
    try {
        if (!request.columns) {
            WriteCalcLog(__LINE__, "非法终止");
        } else {
            AddColumnIds(worker, set, request.columns->columns);
            for (const ColumnFormula* column : request.columns->columns) {
                if (!column)
                    continue;
                // The run works on its own copies, since evaluation adds and removes nodes in a
                // column and the request's columns are const.
                columns.push_back(std::make_unique<ColumnFormula>());
                columns.back()->CopyFrom(*column);
            }
            RunBlocks(worker, request, set, sets, columns);
        }
    } catch (const std::bad_alloc&) {
        WriteCalcLog(__LINE__, "板块计算内存异常");
    } catch (const std::exception& error) {
        WriteCalcLog(__LINE__, kx::Format("BlockReport other Exception: %s", error.what()));
    }
    worker.ReleaseCalcGroups();
    columns.clear();
    // The end code is also sent after a stop, a caught exception or a request without columns. The
    // groups and column copies are released before it goes out.
    worker.ReportValue(kCalcEnd, request.flags);
    worker.state = kCalcIdle;
}
