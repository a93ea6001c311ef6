// The settings text of a login answer, applied as the login-answer worker
// applies it (on the calling thread here), from a session whose login was
// accepted.
#include "FuzzTarget.h"
#include "StoreSupport.h"

#include <DataInitThread.h>

#include <string>
#include <vector>

KX_FUZZ_TARGET(LoginAnswer)
{
    kxfuzz::PrepareStore();
    std::string homePage;
    std::vector<std::string> expressList, groupList;
    int classNumber = 0;
    LoginAnswerJob job;
    job.answer = data;
    job.answerLength = size;
    job.homePage = &homePage;
    job.expressList = &expressList;
    job.groupList = &groupList;
    job.classNumber = &classNumber;
    job.loginAccepted = true;
    job.state = kLoginJobWaiting;
    LoginAnswerWorker(&job);
    return 0;
}
