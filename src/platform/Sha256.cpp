/*
 * Wraps an OpenSSL digest context set to SHA-256: construction starts the digest, addData feeds
 * bytes, and result finishes it.
 */
#include "platform/Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

TSha256::TSha256() : m_context(EVP_MD_CTX_new())
{
    if (!m_context || EVP_DigestInit_ex(m_context, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available from the crypto library");
}

TSha256::~TSha256()
{
    EVP_MD_CTX_free(m_context);
}

void TSha256::addData(const char *data, qint64 size)
{
    // Zero or negative sizes add nothing.
    if (size > 0)
        EVP_DigestUpdate(m_context, data, size_t(size));
}

QByteArray TSha256::result()
{
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    EVP_DigestFinal_ex(m_context, reinterpret_cast<unsigned char *>(digest.data()), &length);
    // The buffer is large enough for any digest; it shrinks to the length OpenSSL reports.
    digest.resize(int(length));
    return digest;
}
