#pragma once

#include <QByteArray>

struct evp_md_ctx_st;

// SHA-256 through the system's crypto library. A backup hashes every byte it writes, reads
// back and restores; Qt 6.4's own implementation takes about ten times as long for it.
class TSha256
{
public:
    TSha256();
    ~TSha256();
    TSha256(const TSha256 &) = delete;
    TSha256 &operator=(const TSha256 &) = delete;

    void addData(const char *data, qint64 size);
    // The 32 bytes of the digest, as QCryptographicHash::result gives them.
    QByteArray result();

private:
    evp_md_ctx_st *m_context;
};
