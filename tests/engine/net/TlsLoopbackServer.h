/*
 * Serves one HTTPS exchange on a background thread, so that a test can see whether a client
 * refuses an untrusted certificate. The constructor makes a key, a certificate signed with that
 * same key and a TLS context, then binds a port and starts Serve(). The thread records a TCP
 * connect and a finished handshake in two separate atomic flags, which the test reads without a
 * lock. A client that connects but rejects the certificate thus sets the first flag and not the
 * second.
 */
#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace engine::test {

/// A one-connection HTTPS server on 127.0.0.1 whose certificate names
/// 127.0.0.1 correctly but is signed by nobody a client trusts. It answers one
/// request with `reply` if the client completes the handshake.
class TlsLoopbackServer {
public:
    explicit TlsLoopbackServer(std::string reply) : reply_(std::move(reply)) {
        setenv("no_proxy", "127.0.0.1", 1);
        key_ = EVP_EC_gen("P-256");
        cert_ = SelfSigned(key_);
        context_ = SSL_CTX_new(TLS_server_method());
        // The context takes its own references to the certificate and the key, so the destructor
        // still has to free cert_ and key_ itself.
        SSL_CTX_use_certificate(context_, cert_);
        SSL_CTX_use_PrivateKey(context_, key_);

        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(listener_, 4) == 0) {
            socklen_t length = sizeof address;
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
            port_ = ntohs(address.sin_port);
        }
        thread_ = std::thread([this] { Serve(); });
    }

    ~TlsLoopbackServer() {
        shutdown(listener_, SHUT_RDWR);
        // Serve() uses context_ and reply_, so the thread must have ended before the context is
        // freed.
        thread_.join();
        close(listener_);
        SSL_CTX_free(context_);
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }

    TlsLoopbackServer(const TlsLoopbackServer&) = delete;
    TlsLoopbackServer& operator=(const TlsLoopbackServer&) = delete;

    std::string Url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
    /// A client connected at all.
    bool Connected() const { return connected_; }
    /// A client completed the handshake, i.e. accepted the certificate.
    bool HandshakeCompleted() const { return handshakeCompleted_; }

private:
    static X509* SelfSigned(EVP_PKEY* key) {
        X509* cert = X509_new();
        // Version numbers count from zero, so 2 means X.509 v3, the version that allows
        // extensions.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from a minute ago for an hour from now, so that the dates give a client no reason
        // of their own to refuse.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer and subject are the same name, which makes the certificate self-signed.
        X509_set_issuer_name(cert, name);
        X509V3_CTX extensions;
        X509V3_set_ctx_nodb(&extensions);
        X509V3_set_ctx(&extensions, cert, cert, nullptr, nullptr, 0);
        // Clients match an IP address against the subject alternative name, so the common name
        // alone would not do. With it in place, the missing trust is what remains to object to.
        if (X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &extensions, NID_subject_alt_name, "IP:127.0.0.1")) {
            X509_add_ext(cert, san, -1);
            // X509_add_ext() stores a copy, so this one is still ours to free.
            X509_EXTENSION_free(san);
        }
        // Signed last, because the signature covers the fields and extensions set above.
        X509_sign(cert, key, EVP_sha256());
        return cert;
    }

    void Serve() {
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0) return;
        connected_ = true;
        SSL* ssl = SSL_new(context_);
        SSL_set_fd(ssl, connection);
        // Any result other than 1 means that the handshake failed, as when the client rejects the
        // certificate. The connection is then dropped without an answer.
        if (SSL_accept(ssl) == 1) {
            handshakeCompleted_ = true;
            char buffer[4096];
            // A single read of up to 4096 bytes; the content is ignored, as the answer is the same
            // for any request.
            SSL_read(ssl, buffer, sizeof buffer);
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(reply_.size()) +
                                       "\r\nConnection: close\r\n\r\n" + reply_;
            SSL_write(ssl, answer.data(), static_cast<int>(answer.size()));
            SSL_shutdown(ssl);
        }
        SSL_free(ssl);
        // SSL_set_fd() does not hand over ownership of the descriptor, so SSL_free() leaves it
        // open.
        close(connection);
    }

    std::string reply_;
    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
    SSL_CTX* context_ = nullptr;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> connected_{false};
    std::atomic<bool> handshakeCompleted_{false};
    std::thread thread_;
};

}  // namespace engine::test
